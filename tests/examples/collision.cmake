# The rocks close in 4 pixels a frame: first their boxes overlap, a few frames later their
# pixels touch (red read-out); on their way through the same again, backwards (green).
# Once both are off the screen, 360 frames on, they come again, and so on until Escape.
run_game(KEYS "800 ESCAPE\n" CAPTURE "20,70,130,249,490,790")
expect_line(err "frame [0-9]+: boxes overlap\nframe [0-9]+: pixels touch\nframe [0-9]+: boxes overlap\nframe [0-9]+: apart")
expect_line(err "Game exit detected - posting quit message")
probe(colour frame-000020.png 20 20 220 60 00FF00 20 100000)
probe(colour frame-000020.png 20 20 220 60 FF0000 0 0)
probe(colour frame-000130.png 20 20 220 60 FF0000 20 100000)
probe(colour frame-000249.png 20 20 220 60 00FF00 20 100000)
probe(lit frame-000020.png 100 240 800 360 500 100000)
probe(same frame-000130.png frame-000490.png 0 0 800 600)
probe(same frame-000070.png frame-000790.png 0 0 800 600)
