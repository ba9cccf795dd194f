# The text glides 5 pixels a frame along y = 280, leaves on the right and comes in again
# from the left; the counter at the top left changes. It runs until Escape.
run_game(KEYS "300 ESCAPE\n" CAPTURE "20,100,200,250")
expect_line(err "Game exit detected - posting quit message")
# At flip 20 the yellow text starts at x = 100; at flip 100 at x = 500, leaving no trail.
probe(colour frame-000020.png 100 280 340 330 FFFF00 80 100000)
probe(lit frame-000020.png 500 280 740 330 0 0)
probe(colour frame-000100.png 500 280 740 330 FFFF00 80 100000)
probe(lit frame-000100.png 100 280 340 330 0 0)
# The counter is there in both, and reads differently.
probe(lit frame-000020.png 20 20 220 60 30 100000)
probe(lit frame-000100.png 20 20 220 60 30 100000)
probe(differ frame-000020.png frame-000100.png 20 20 220 60)
# At flip 200 the text is past the right edge; at flip 250 it is back, at x = 50.
probe(lit frame-000200.png 0 280 800 330 0 0)
probe(colour frame-000250.png 50 280 290 330 FFFF00 80 100000)
