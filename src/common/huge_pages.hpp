#pragma once

namespace korvo {

// Board texts, images and parser buffers of many megabytes are touched once per page when first
// used; with 4 KiB pages that first touch costs more than the work itself (a 100 MB board check
// spends most of its time in page faults). glibc backs its large allocations with transparent huge
// pages when its malloc tunable asks for it, and reads tunables only when a process starts, so the
// process restarts itself once with the tunable added. If the restart fails, it carries on as is.
void restart_with_huge_page_allocations(char** argv);

}  // namespace korvo
