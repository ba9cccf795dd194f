# The tune loads through the plug-in beside the program and plays; Space stops it (the
# clock stands still) and starts it again.
run_game(KEYS "100-105 SPACE\n150-155 SPACE\n200 ESCAPE\n" CAPTURE "50,99,120,140,199")
expect_line(err "Music started")
expect_line(err "Music stopped")
expect_line(err "Music restarted")
expect_line(err "Game exit detected - posting quit message")
probe(lit frame-000050.png 250 250 550 290 30 100000)
probe(colour frame-000050.png 250 300 400 340 40C0FF 20 100000)
probe(differ frame-000050.png frame-000099.png 250 300 400 340)
# Stopped from frame 100 to 149: the clock shows the same time, the title says so.
probe(same frame-000120.png frame-000140.png 250 300 400 340)
probe(differ frame-000099.png frame-000120.png 250 250 550 290)
probe(differ frame-000140.png frame-000199.png 250 300 400 340)
