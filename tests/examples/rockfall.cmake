# Rockfall played through a whole game with its golden replay's keys: the title, levels 1
# and 2 steered through every gap, level 3 left to the rocks until the three lives are
# gone, the game-over screen with a new high score, and Space for the next game.
file(READ ${CMAKE_CURRENT_LIST_DIR}/../../examples/rockfall/replay/run.keys keys)
run_game(KEYS "${keys}" CAPTURE "20,100,700,1418,1470,1750,1900")
expect_line(err "High score 0")
expect_line(err "Game 1 started at frame 30")
expect_line(err "Level 2 at frame [0-9]+")
expect_line(err "Level 3 at frame [0-9]+")
expect_line(err "Hit at frame [0-9]+, lives left: 2\nLevel 3 row 1: gap in lane [0-7] at frame [0-9]+")
expect_line(err "Hit at frame [0-9]+, lives left: 0\nGame over at frame [0-9]+ with 240 points, a new high score")
expect_line(err "Game 2 started at frame 1800")
expect_line(err "Game exit detected - posting quit message")
# The title in yellow, no ship yet; in play the score, three ships for the lives and the
# rocks; the banner of level 2.
probe(colour frame-000020.png 300 140 500 190 FFE650 20 100000)
probe(lit frame-000020.png 0 510 800 570 0 100)
probe(lit frame-000100.png 564 12 628 60 1000 100000)
probe(lit frame-000100.png 20 20 200 50 30 100000)
probe(colour frame-000700.png 300 260 500 300 FFE650 20 100000)
# A hit: the screen glows red, and one ship of the lives is gone.
probe(colour frame-001418.png 0 100 800 500 780000 100000 480000)
probe(lit frame-001470.png 564 12 628 60 0 64)
probe(lit frame-001470.png 636 12 700 60 1000 100000)
# Game over in red, the new high score in yellow; then the next game, the ship back.
probe(colour frame-001750.png 300 140 500 190 FF3C28 20 100000)
probe(colour frame-001750.png 300 260 500 300 FFE650 20 100000)
probe(lit frame-001900.png 0 510 800 570 1000 100000)

# The high score is kept: the next run's title shows it.
run_game(KEYS "30 ESCAPE\n" CAPTURE "20")
expect_line(err "High score 240")
probe(lit frame-000020.png 300 415 500 455 30 100000)

# A high score file that cannot be read says so, naming the file, and the game goes on
# from 0: what it holds is replaced by the next best; a folder in its place is left alone.
set(file ${DATA_HOME}/Rockfall/highscore.txt)
macro(bad_high_score content reason)
  file(WRITE ${file} "${content}")
  run_game(KEYS "30 ESCAPE\n" CAPTURE "20")
  expect_line(err "${file}: no high score in it \\(${reason}\\); the next best replaces it")
  expect_line(err "High score 0")
endmacro()
bad_high_score("lots of rock\n" "not a whole number of digits")
bad_high_score("12345678901\n" "more than 9 digits")
bad_high_score("" "empty")
file(REMOVE ${file})
file(MAKE_DIRECTORY ${file})
run_game(KEYS "30 ESCAPE\n" CAPTURE "20")
expect_line(err "${file}: a folder, not a file")
expect_line(err "Unable to read the file: the high score is kept for this run only")
expect_line(err "High score 0")
