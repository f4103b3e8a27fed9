// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the program's freed memory goes back to the system. The C library's allocator
// keeps freed memory for the next allocation, which is right for a short program and
// wrong for a screen that runs for days: left to itself, it raises the size from which
// a block gets pages of its own to that of the largest block freed so far (a day's
// list answer: megabytes), and the free space a heap keeps at its end to twice that,
// so that after one long answer every heap may hold that much unused for good.
namespace FreeMemory {

// Keeps those two sizes where they are: blocks of 256 KB and more (answers, long
// lists) get pages of their own, given back when they are freed, and a heap gives back
// free space of more than 4 MB at its end. Call first thing in main, before any thread.
void keepThresholdsFixed();

// Gives back every whole free page of every heap. A long list's records leave their
// memory spread among what stays, which no heap gives back by itself; this walks every
// heap (milliseconds for tens of megabytes), so call it away from the screen's thread
// and only after a long list has gone.
void giveBack();

} // namespace FreeMemory
