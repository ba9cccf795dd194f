# A title screen: the name in orange, a UTF-8 line in light blue beneath it, and a prompt
# that shows for 20 frames and hides for 10; each line centred from its measured width.
run_game(KEYS "# ends itself after 90 frames\n" CAPTURE "10,25")
expect_line(err "Game exit detected - posting quit message")
probe(colour frame-000010.png 200 150 600 260 FFC000 2000 100000)
probe(colour frame-000010.png 250 280 550 330 A0E0FF 300 100000)
# Centred: as much of the title's ink on each side of the middle.
probe(colour frame-000010.png 200 150 400 260 FFC000 1000 100000)
probe(colour frame-000010.png 400 150 600 260 FFC000 1000 100000)
probe(colour frame-000010.png 0 0 200 600 FFC000 0 0)
probe(colour frame-000010.png 600 0 800 600 FFC000 0 0)
probe(lit frame-000010.png 330 410 470 450 100 100000)
probe(lit frame-000025.png 330 410 470 450 0 0)
probe(same frame-000010.png frame-000025.png 0 0 800 400)
