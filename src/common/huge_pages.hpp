#pragma once

namespace korvo {

// Board texts, images and parser buffers of many megabytes are touched once per page when first
// used; with 4 KiB pages that first touch costs more than the work itself (a 100 MB board check
// spends most of its time in page faults). glibc backs its large allocations with transparent huge
// pages when its malloc tunable asks for it, and reads tunables only when a process starts.

/** Adds the huge-page tunable to GLIBC_TUNABLES for processes started from here on; false when it
    was there already or could not be set. */
bool ask_for_huge_page_allocations();

/** Restarts this process with the tunable unless it has it already. If the restart fails, the
    process carries on as is. The desktop app's launcher sets the tunable before the app starts,
    sparing the app this second start. */
void restart_with_huge_page_allocations(char** argv);

}  // namespace korvo
