/*
 * Keeps single-use path approvals behind one mutex, so they can be given and consumed from
 * different threads.
 */
#include "security/approved_paths.hpp"

#include <mutex>
#include <optional>
#include <set>

namespace korvo::security {
namespace {

struct Registry {
    std::mutex mutex;
    std::optional<std::set<std::filesystem::path>> paths;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void approve_path(const std::filesystem::path& path) {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    if (!reg.paths) reg.paths.emplace();
    reg.paths->insert(path);
}

bool consume_approved_path(const std::filesystem::path& path) {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    // Test and removal happen under one lock, so two imports cannot both use one approval.
    // Approving a path twice still counts once.
    return reg.paths && reg.paths->erase(path) > 0;
}

}  // namespace korvo::security
