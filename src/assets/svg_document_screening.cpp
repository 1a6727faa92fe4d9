#include "assets/svg_document_screening.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/svg_refusals.hpp"

namespace korvo::assets {
namespace {

constexpr std::string_view kXmlEventsNamespace = "http://www.w3.org/2001/xml-events";

// Animation elements whose attributeName picks the attribute they change.
constexpr std::array<std::string_view, 5> kAnimationElements{"set", "animate", "animatecolor", "animatetransform",
                                                             "animatemotion"};
// Attributes through which an animation gives its target attribute new values.
constexpr std::array<std::string_view, 4> kAnimationValueAttributes{"to", "from", "by", "values"};

std::string_view text_of(const xmlChar* text) {
    return text == nullptr ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(text));
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The name after any prefix, lower-cased. A prefix the parser could not bind stays in the name it
// reports ("x:script"), so the part after the last colon is taken.
std::string local_name(std::string_view name) {
    if (auto colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    std::string lowered(name);
    std::ranges::transform(lowered, lowered.begin(), ascii_lower);
    return lowered;
}

bool is_event_attribute_name(std::string_view lowered_local_name) {
    return lowered_local_name.size() > 2 && lowered_local_name.starts_with("on") && lowered_local_name[2] >= 'a' &&
           lowered_local_name[2] <= 'z';
}

// A value as a URL parser reads it: leading controls and spaces dropped, tabs and line breaks
// removed anywhere, ASCII letters lower-cased.
std::string as_url(std::string_view value) {
    std::size_t start = 0;
    while (start < value.size() && static_cast<unsigned char>(value[start]) <= ' ') ++start;
    std::string url;
    for (char c : value.substr(start)) {
        if (c != '\t' && c != '\n' && c != '\r') url.push_back(ascii_lower(c));
    }
    return url;
}

bool is_external_link(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

// The attribute's value with character and entity references replaced, as the document means it.
std::string decoded_value(const xmlAttr* attribute) {
    std::unique_ptr<xmlChar, decltype(xmlFree)> value(xmlNodeListGetString(attribute->doc, attribute->children, 1),
                                                      xmlFree);
    return std::string(text_of(value.get()));
}

const xmlAttr* find_attribute(const xmlNode* element, std::string_view lowered_local) {
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        if (local_name(text_of(attribute->name)) == lowered_local) return attribute;
    }
    return nullptr;
}

class Screening {
public:
    void element(const xmlNode* node) {
        const std::string name = local_name(text_of(node->name));
        // XML Events: a handler holds script, a listener binds one to an event.
        if (name == "script" || name == "handler") note(SvgRefusal::Script);
        if (name == "foreignobject") note(SvgRefusal::ForeignObject);
        if (name == "listener") note(SvgRefusal::EventHandler);
        for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            this->attribute(attribute);
        }
        if (std::ranges::find(kAnimationElements, name) != kAnimationElements.end()) animation(node);
    }

    // <!ATTLIST svg onload CDATA "..."> gives elements an attribute that the text never spells out.
    void declared_attribute(const xmlAttribute* declaration) {
        attribute_value(text_of(declaration->name), false, text_of(declaration->defaultValue));
    }

    std::optional<SvgRefusal> first() const { return first_; }

private:
    void attribute(const xmlAttr* attribute) {
        const bool xml_events = attribute->ns != nullptr && text_of(attribute->ns->href) == kXmlEventsNamespace;
        attribute_value(text_of(attribute->name), xml_events, decoded_value(attribute));
    }

    void attribute_value(std::string_view qualified_name, bool xml_events, std::string_view value) {
        const std::string name = local_name(qualified_name);
        if (xml_events || is_event_attribute_name(name)) note(SvgRefusal::EventHandler);
        const std::string url = as_url(value);
        if (url.find("javascript:") != std::string::npos) note(SvgRefusal::JavascriptUri);
        if (name == "href" && is_external_link(url)) note(SvgRefusal::ExternalHref);
    }

    // <set attributeName="onclick" to="..."> adds a handler; attributeName="href" sets a link.
    void animation(const xmlNode* node) {
        const xmlAttr* target = find_attribute(node, "attributename");
        if (target == nullptr) return;
        const std::string target_name = local_name(as_url(decoded_value(target)));
        if (is_event_attribute_name(target_name)) note(SvgRefusal::EventHandler);
        if (target_name != "href") return;
        for (std::string_view value_name : kAnimationValueAttributes) {
            const xmlAttr* values = find_attribute(node, value_name);
            if (values == nullptr) continue;
            const std::string list = as_url(decoded_value(values));
            for (std::size_t start = 0; start <= list.size();) {
                std::size_t end = std::min(list.find(';', start), list.size());
                std::string_view one = std::string_view(list).substr(start, end - start);
                while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
                if (is_external_link(one)) note(SvgRefusal::ExternalHref);
                start = end + 1;
            }
        }
    }

    void note(SvgRefusal refusal) {
        if (!first_ || refusal < *first_) first_ = refusal;
    }

    std::optional<SvgRefusal> first_;
};

// Every element and attribute declaration of the document, the contents of its internal entities
// included: those are walked once where they are declared, not again at each reference, so nested
// references cost nothing extra. Walked with an explicit stack, since documents may nest deeply.
void visit_elements(const xmlDoc* document, Screening& screening) {
    std::vector<const xmlNode*> pending;
    for (const xmlNode* child = document->children; child != nullptr; child = child->next) pending.push_back(child);
    while (!pending.empty()) {
        const xmlNode* node = pending.back();
        pending.pop_back();
        if (node->type == XML_ENTITY_REF_NODE) continue;
        if (node->type == XML_ELEMENT_NODE) screening.element(node);
        if (node->type == XML_ATTRIBUTE_DECL) screening.declared_attribute(reinterpret_cast<const xmlAttribute*>(node));
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) pending.push_back(child);
    }
}

AppError unscreenable(std::string_view reason) {
    return AppError::asset_validation("SVG could not be parsed for screening: " + std::string(reason));
}

void initialise_parser_once() {
    // The library's global tables must be set up once before threads parse at the same time.
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialised;
}

}  // namespace

Result<void> screen_parsed_svg(std::string_view utf8_text) {
    if (utf8_text.size() > static_cast<std::size_t>(INT_MAX))
        return std::unexpected(unscreenable("the text is too long"));
    initialise_parser_once();
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!context) return std::unexpected(unscreenable("out of memory"));
    // Recover: a browser shows what it could parse of a broken document, so that part is screened
    // too. No network, no external entities or DTDs are loaded, and entities stay references.
    constexpr int kOptions = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlCtxtReadMemory(context.get(), utf8_text.data(), static_cast<int>(utf8_text.size()), nullptr, "UTF-8",
                          kOptions),
        xmlFreeDoc);
    // The parser stops for good at its own limits (nesting depth, entity expansion); what follows
    // would go unseen, so such a document is refused rather than passed half-screened.
    if (context->disableSAX != 0) return std::unexpected(unscreenable("the document nests or expands too far"));
    if (!document) return {};
    Screening screening;
    visit_elements(document.get(), screening);
    if (auto refusal = screening.first()) return std::unexpected(svg_refused(*refusal));
    return {};
}

}  // namespace korvo::assets
