/*
 * Exposes a page body's scroll size through COM. The body element queries itself for IHTMLElement2
 * and wraps the result in a metrics object that takes its own share of the apartment, so the
 * metrics may outlive the element they came from.
 */
#include "render/mshtml/body_element.h"

#include <utility>

namespace vellis::mshtml {

HtmlBodyMetrics::HtmlBodyMetrics(ApartmentHold apartment, ComRef<IHTMLElement2> element)
    : apartment_(std::move(apartment)), element_(std::move(element)) {}

bool HtmlBodyMetrics::ScrollWidth(int32_t& width) {
    // The caller's value is written only on success; after a failure it keeps what it held.
    long value = 0;
    if (FAILED(element_->get_scrollWidth(&value))) return false;
    width = static_cast<int32_t>(value);
    return true;
}

bool HtmlBodyMetrics::ScrollHeight(int32_t& height) {
    long value = 0;
    if (FAILED(element_->get_scrollHeight(&value))) return false;
    height = static_cast<int32_t>(value);
    return true;
}

HtmlBodyElement::HtmlBodyElement(ApartmentHold apartment, ComRef<IHTMLElement> element)
    : apartment_(std::move(apartment)), element_(std::move(element)) {}

std::unique_ptr<BodyMetrics> HtmlBodyElement::GetMetrics() {
    try {
        ComRef<IHTMLElement2> metrics;
        if (FAILED(QueryInto(element_.get(), metrics)) || !metrics) return nullptr;
        return std::make_unique<HtmlBodyMetrics>(apartment_, std::move(metrics));
    } catch (...) {
        // An exception, such as a failed allocation, ends as null like a refused interface.
        return nullptr;
    }
}

}  // namespace vellis::mshtml
