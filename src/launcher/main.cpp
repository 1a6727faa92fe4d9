// The command that starts the desktop app. The app wants glibc's huge-page tunable, which glibc
// reads only when a process starts: set here, in a process that loads little more than the C
// library, it spares the app loading all of its libraries twice to restart itself with it, a few
// hundred milliseconds of every start. The app sits beside this launcher in the build tree and in
// <prefix>/libexec in an installed tree; it keeps its own restart for when it is started directly.

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "common/huge_pages.hpp"

namespace {

constexpr const char* app_places[] = {"/korvo-app", "/../libexec/korvo-app"};

}  // namespace

int main(int, char** argv) {
    char folder[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", folder, sizeof folder - 1);
    if (length <= 0) {
        std::perror("korvo-desktop: cannot find its own location");
        return 1;
    }
    folder[length] = '\0';
    *std::strrchr(folder, '/') = '\0';
    korvo::ask_for_huge_page_allocations();
    for (const char* place : app_places) {
        char app[PATH_MAX];
        if (std::snprintf(app, sizeof app, "%s%s", folder, place) >= static_cast<int>(sizeof app)) continue;
        execv(app, argv);
        if (errno != ENOENT) {
            std::fprintf(stderr, "korvo-desktop: cannot start %s: %s\n", app, std::strerror(errno));
            return 1;
        }
    }
    std::fprintf(stderr, "korvo-desktop: the app (korvo-app) is neither beside %s nor in its ../libexec\n", folder);
    return 1;
}
