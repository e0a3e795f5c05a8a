// The allocation-failure injection of the test build (ImageSaveWFaults.h): the DLL's operator new
// and delete, on the C run-time's heap, and the export that hands the state to the test. Empty in
// every other build.
#ifdef IMAGESAVEW_FAULT_INJECTION

#include "ImageSaveWFaults.h"

#include <cstdlib>
#include <new>

namespace imagesavew {

ImageSaveWFaultState& FaultState() {
    static ImageSaveWFaultState state = {};
    return state;
}

}  // namespace imagesavew

namespace {

// Counts the allocation asked for now; true for the one to fail.
bool FailsNow() {
    ImageSaveWFaultState& s = imagesavew::FaultState();
    const LONG n = InterlockedIncrement(&s.allocations);
    if (s.failAt == 0 || n != s.failAt) return false;
    InterlockedIncrement(&s.failed);
    return true;
}

void* Allocate(std::size_t bytes) noexcept {
    return FailsNow() ? nullptr : std::malloc(bytes != 0 ? bytes : 1);
}

void* AllocateOrThrow(std::size_t bytes) {
    void* p = Allocate(bytes);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t bytes) { return AllocateOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return AllocateOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

extern "C" __declspec(dllexport) ImageSaveWFaultState* __cdecl ImageSaveWFaults(void) {
    return &imagesavew::FaultState();
}

#endif  // IMAGESAVEW_FAULT_INJECTION
