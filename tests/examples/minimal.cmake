# The text glides 5 pixels a frame along y = 280; the counter at the top left changes.
run_game(KEYS "# ends itself after 120 frames\n" CAPTURE "20,100")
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
