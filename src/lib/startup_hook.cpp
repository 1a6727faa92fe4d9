#include "lib/startup_hook.hpp"

#include "lib/artwork.hpp"

namespace korvo {

void run_startup_hook(commands::AppHandle& app) {
    app.run_on_main([&app] {
        if (app.on_main_thread()) app.set_window_icon(artwork::default_icon_png);
    });
}

}  // namespace korvo
