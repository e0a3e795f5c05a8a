// Allocation-failure injection of the test build of imagesavew.dll (imagesavew_faults.dll,
// compiled with IMAGESAVEW_FAULT_INJECTION): the DLL's own operator new fails at the allocation
// the test names (std::bad_alloc; NULL from the nothrow form), and the DLL counts its event sinks
// alive. The test build exports ImageSaveWFaults (cdecl, undecorated), which the tests look up
// with GetProcAddress. Without the definition the calls cost nothing.
#pragma once

#include <windows.h>

struct ImageSaveWFaultState {
    LONG failAt;       // the allocation to fail, counted in `allocations`; 0: none
    LONG allocations;  // the DLL's allocations since the test last set it to 0
    LONG failed;       // allocations failed since the test last set it to 0
    LONG liveSinks;    // the dialog's event sinks alive
};

typedef ImageSaveWFaultState*(__cdecl* ImageSaveWFaultStateFn)(void);

namespace imagesavew {

#ifdef IMAGESAVEW_FAULT_INJECTION
ImageSaveWFaultState& FaultState();
inline void CountSink(LONG change) { InterlockedExchangeAdd(&FaultState().liveSinks, change); }
#else
inline void CountSink(LONG) {}
#endif

}  // namespace imagesavew
