#pragma once
// The start the seed programs share: one argument, the folder the seeds go to (made when
// missing); scripted user services, so that no writer waits on a person; a failure told on
// standard error with the program's name.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/framework/framework.h"

template <class Write>
int SeedMain(int argc, char** argv, const char* program, Write&& write) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  try {
    std::filesystem::create_directories(folder);
    platform::SetUserServices(platform::New<platform::ScriptedUserServices>());
    write(folder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
  return 0;
}
