# The sparkle shows a new frame every two flips and comes round every twelve; the ship
# moves and turns on its circle, faster while Right is held.
run_game(KEYS "60-80 RIGHT\n100 ESCAPE\n" CAPTURE "10,12,22,40,70")
expect_line(err "Game exit detected - posting quit message")
probe(lit frame-000010.png 40 40 104 104 50 100000)
probe(differ frame-000010.png frame-000012.png 40 40 104 104)
probe(same frame-000010.png frame-000022.png 40 40 104 104)
probe(lit frame-000010.png 150 110 700 560 1000 1000000)
probe(differ frame-000010.png frame-000040.png 150 110 700 560)
