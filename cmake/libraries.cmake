# The system's libraries, each as PkgConfig::<name>. packages.txt lists the Debian packages that hold them.

find_package(PkgConfig REQUIRED)
find_package(Protobuf REQUIRED)
find_library(CSV_LIBRARY csv REQUIRED)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
# Asio and Beast, which the server reads and answers its connections with, are headers alone.
find_package(Boost 1.74 REQUIRED)
find_package(Threads REQUIRED)

foreach(name fmt spdlog libcrypto icu-uc icu-i18n re2 pugixml libzip libcurl sqlite3 freetype2 harfbuzz
             libpng sdl2 SDL2_image SDL2_mixer glesv2 gtest gmock gtest_main benchmark)
  pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${name})
endforeach()
