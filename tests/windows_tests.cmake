# What the Windows build (run under Wine) leaves out: the tests of the Linux desktop (X, Wayland,
# the installed and packaged game), and test files that use what only Linux has. Each file is
# named with the reason. Files that run on both keep their Linux-only cases under #ifndef
# _WIN32; tests/windows holds the Windows programs' own tests.
set(KVIM_LINUX_ONLY_AREAS
  assets  # the generator runs on the build machine; windows.same_data checks its files
  layers  # the SDL fence, checked on the Linux build's compile commands
  smoke   # real windows under Xvfb and Wayland, the install and the Debian package
)
set(linux_only_files
  e2e/hostile_data_test.cpp          # fork() and POSIX rlimits
  e2e/demo_test.cpp                  # truncate and POSIX quoting of its files
  e2e/demo_fixture.cpp               # the demo tests' own, as above
  e2e/hostile_demo_test.cpp          # FIFOs, /dev/zero and getrusage
  demo/recorder_limits_test.cpp      # POSIX rlimits, for a full disk
  faults/no_display_test.cpp         # DISPLAY and WAYLAND_DISPLAY
  faults/read_only_test.cpp          # setpriv, to drop root's rights
  faults/no_audio_test.cpp           # GameRun::RunInChild, a fork()
  faults/surface_loss_test.cpp       # GameRun::RunInChild, a fork()
  faults/fuzz_findings_test.cpp      # /proc/self/status
  graphics/bmp_imagemagick_test.cpp  # ImageMagick through popen()
  sound/real_files_test.cpp          # sox
  sound/sample_memory_test.cpp       # /proc/self/status and fork()
  support/process_status.cpp         # /proc/self/status
)
foreach(area IN LISTS KVIM_LINUX_ONLY_AREAS)
  list(APPEND linux_only_files "${area}/")
endforeach()
list(TRANSFORM linux_only_files REPLACE "\\." "\\\\.")
list(JOIN linux_only_files "|" KVIM_LINUX_ONLY_TESTS)
set(KVIM_LINUX_ONLY_TESTS "/tests/(${KVIM_LINUX_ONLY_TESTS})")
