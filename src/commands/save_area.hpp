#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "common/shared_area.hpp"

namespace korvo::commands {

// The memory the page writes a large string argument (a whole board) into, so that the text
// crosses to the native core without being carried through the webview's requests: the page
// writes the text's UTF-8 bytes into the area and then sends only their length.
//
// One area at a time. It stays between calls, already touched, and is replaced by a larger one
// when a text outgrows it; the page then maps the new one. A call that still reads the old one
// keeps it mapped until it ends. The page can change the area's bytes at any moment, so a call
// never checks them in place: it copies them (commands/staged_text.hpp) and checks the copy.
//
// Used from one thread (the one that answers the page's requests).
class SaveArea {
public:
    struct Limits {
        std::size_t max_bytes;    // the largest area handed out
        std::size_t granularity;  // sizes are whole multiples of this
    };
    // What the page is given: which area, its descriptor (owned here) and its size.
    struct Offer {
        std::uint64_t id;
        int fd;
        std::size_t size;
    };

    explicit SaveArea(Limits limits) : limits_(limits) {}

    // An area of at least `wanted` bytes: the current one when it is large enough, else a new one
    // at least half as large again as the current one (so a growing board rarely needs another).
    std::expected<Offer, std::string> provide(std::size_t wanted);

    // Area `id`, while it is the one in use.
    std::expected<std::shared_ptr<const SharedArea>, std::string> find(std::uint64_t id) const;

private:
    Limits limits_;
    std::shared_ptr<const SharedArea> area_;
    std::uint64_t id_ = 0;
};

// The limits the desktop uses: as large as the largest upload in pieces.
SaveArea::Limits default_save_area_limits();

}  // namespace korvo::commands
