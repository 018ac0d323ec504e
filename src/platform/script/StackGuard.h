#pragma once
// How deep the running thread's stack may still go. A script nests as deep as its text and its
// recursion take it, and the thread's stack is what the platform gave it (1 MB for a main thread
// on some systems, 8 MB on others): the interpreter compares the stack pointer with a floor
// learnt from the thread's real stack and stops the script with a limit error below it.

#include <cstdint>

namespace script {

// The address the calling thread's stack must not grow below: a reserve above the stack's end
// (a quarter of the stack, from 64 KB to 2 MB; 256 KB of a 1 MB stack) is left for what runs
// below the guarded code: the library, the program's objects and their database, the unwinding
// of the error. When the thread's stack cannot be learnt, a stack of 1 MB from the first use on
// the thread is assumed.
std::uintptr_t stackFloor();

inline std::uintptr_t stackPosition()
{
#if defined(__GNUC__) || defined(__clang__)
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#else
    volatile char here = 0;
    return reinterpret_cast<std::uintptr_t>(&here);
#endif
}

} // namespace script
