# Rockfall is played twice. Standing still, the ship is hit by the second row (its gap is
# in another lane). Steering into each row's gap, between one row passing the ship and
# the next arriving, wins. Row k starts at frame 60 (k + 1) and passes the ship at frame
# 60 k + 183; one press moves one lane.
set(gaps 3 5 2 6 1 4 7 0 3 5 2 4)

run_game(KEYS "1000 ESCAPE\n" CAPTURE "100,400")
expect_line(err "Row 1 passed")
expect_line(err "Hit by a rock with 1 of 12 points at frame [0-9]+")
probe(lit frame-000100.png 300 520 400 568 500 4800)
probe(colour frame-000400.png 300 270 600 310 FF0000 40 100000)

set(keys "")
set(lane 3)
set(row 0)
foreach(gap ${gaps})
  math(EXPR frame "60 * ${row} + 125")
  while(NOT lane EQUAL gap)
    if(lane LESS gap)
      string(APPEND keys "${frame} RIGHT\n")
      math(EXPR lane "${lane} + 1")
    else()
      string(APPEND keys "${frame} LEFT\n")
      math(EXPR lane "${lane} - 1")
    endif()
    math(EXPR frame "${frame} + 2")
  endwhile()
  math(EXPR row "${row} + 1")
endforeach()
run_game(KEYS "${keys}900 ESCAPE\n" CAPTURE "100,300,899")
expect_line(err "Row 12 passed")
expect_line(err "Won with 12 of 12 points at frame [0-9]+")
expect_line(err "Game exit detected - posting quit message")
# The rocks of the first row fall around the ship's lane, the score counts up, and the
# end says so in green.
probe(lit frame-000300.png 0 0 800 600 5000 480000)
probe(differ frame-000100.png frame-000899.png 20 20 300 60)
probe(colour frame-000899.png 300 270 600 310 00FF00 40 100000)
probe(colour frame-000899.png 300 270 600 310 FF0000 0 0)
