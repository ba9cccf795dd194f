# Build type defaults. On its own, Orvex builds Release unless told otherwise. Inside a
# parent project that sets no build type (single-config generators), the parent's own
# code keeps the compiler's defaults while the engine and its plug-in still get the
# release flags: an unoptimised engine spends twice as long on each frame. A build type
# the parent does set is never overridden.
get_property(ORVEX_MULTI_CONFIG GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
set(ORVEX_OPTIMISE_ENGINE OFF)
if(NOT ORVEX_MULTI_CONFIG AND NOT CMAKE_BUILD_TYPE)
  if(ORVEX_TOP_LEVEL)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
  else()
    set(ORVEX_OPTIMISE_ENGINE ON)
  endif()
endif()

# Called for every target of the engine itself (not for games, tests or tools).
function(orvex_optimise_engine_target target)
  if(ORVEX_OPTIMISE_ENGINE)
    separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS_RELEASE}")
    target_compile_options(${target} PRIVATE ${flags})
  endif()
endfunction()
