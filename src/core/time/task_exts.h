// For background work whose result nobody waits for.
#pragma once

#include <exception>

#include "engine/async/routines.h"
#include "engine/base/log.h"

namespace tidemates::TaskExts {

template <class T>
void LogExceptionIfFaulted(Future<T> task) {
  StartRoutine(ProcessOwner(), Run([task]() -> Routine {
                 try {
                   co_await task;
                 } catch (const std::exception& error) {
                   Log::Error(error.what());
                 }
               }));
}

}  // namespace tidemates::TaskExts
