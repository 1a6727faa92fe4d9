#pragma once

#include <string_view>

#include "common/app_error.hpp"

namespace korvo::assets {

// What SVG screening refuses, in the order the checks run; when a text holds several, the first is reported.
enum class SvgRefusal { Script, ForeignObject, JavascriptUri, EventHandler, ExternalHref };

inline AppError svg_refused(SvgRefusal refusal) {
    switch (refusal) {
        case SvgRefusal::Script: return AppError::asset_validation("SVG contains forbidden '<script' element");
        case SvgRefusal::ForeignObject:
            return AppError::asset_validation("SVG contains forbidden '<foreignObject' element");
        case SvgRefusal::JavascriptUri: return AppError::asset_validation("SVG contains forbidden 'javascript:' URI");
        case SvgRefusal::EventHandler:
            return AppError::asset_validation("SVG contains forbidden inline event handler (on*)");
        case SvgRefusal::ExternalHref:
            return AppError::asset_validation("SVG contains forbidden external http(s) href reference");
    }
    return AppError::asset_validation("SVG refused");
}

}  // namespace korvo::assets
