# The twelve asteroids start on the screen and stay in sight however the view scrolls over
# the wrapping map: each flip shows the pixels of all of them (some 370 to 490 of this
# brown each, as the spin turns them), not of the few that a larger map left in view.
set(flips 100,150,200,250,300,350,400,450,500,550,600)
run_game(KEYS "1-150 RIGHT DOWN\n151-300 LEFT\n301-450 UP LEFT\n451-600 RIGHT\n601 ESCAPE\n"
         CAPTURE "${flips}")
expect_line(err "Game exit detected - posting quit message")
string(REPLACE "," ";" flips "${flips}")
foreach(flip ${flips})
  probe(colour frame-000${flip}.png 0 0 800 600 8C7860 3600 100000)
endforeach()
probe(differ frame-000100.png frame-000150.png 0 0 800 600)
