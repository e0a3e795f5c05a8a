// The named event that the tracing satellite's entry point creates in a process where its code runs.
#ifndef IMAGESAVE_TESTS_TRACEEVENT_H
#define IMAGESAVE_TESTS_TRACEEVENT_H

#include <windows.h>

#include <string>

namespace restest {

inline std::string TraceEventName(DWORD processId) {
    return "ImageSaveTraceSatellite-" + std::to_string(processId);
}

}  // namespace restest

#endif
