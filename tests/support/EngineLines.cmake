# The engine's own lines around every game, for the scripts that compare a whole run's
# output: the start-up banner and the shutdown on standard output, the closing lines on
# standard error.
set(banner "Orvex 2D game engine\nFull-screen page-flipped display, fixed-step frames, sprites and worlds\n")
set(shutdown_out "Destructing objects that still exist\nRemoving remaining sprites\nRemoving remaining directional images\nRemoving remaining animations\nRemoving remaining images\nRemoving remaining pictures\nAutomatic object destruction complete.\n")
set(exit_line "Game exit detected - posting quit message\n")
set(destructor_lines "OrvexGame base destructor called\nOrvexGame base destructor finished\n")
