# Right for 200 frames, then down for 121: 160 steps of 8 pixels cross the 1280-pixel
# map once, 120 steps the 960-pixel one; each time the same picture comes round again.
# (A flip shows the steps of the frames before it.)
run_game(KEYS "1-200 RIGHT\n201-321 DOWN\n330 ESCAPE\n" CAPTURE "11,91,171,202,262,322")
expect_line(err "Game exit detected - posting quit message")
probe(lit frame-000011.png 0 60 800 600 40000 480000)
probe(differ frame-000011.png frame-000091.png 0 60 800 600)
probe(same frame-000011.png frame-000171.png 0 60 800 600)
probe(differ frame-000202.png frame-000262.png 0 60 800 600)
probe(same frame-000202.png frame-000322.png 0 60 800 600)
probe(lit frame-000011.png 20 20 200 50 30 100000)
