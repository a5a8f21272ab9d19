// The document's body element and its measurements (IHTMLElement2).
#pragma once

#include <mshtml.h>

#include <memory>

#include "render/html_engine.h"
#include "render/mshtml/com_apartment.h"
#include "render/mshtml/com_owners.h"

namespace vellis::mshtml {

class HtmlBodyMetrics final : public BodyMetrics {
public:
    HtmlBodyMetrics(ApartmentHold apartment, ComRef<IHTMLElement2> element);
    bool ScrollWidth(int32_t& width) override;
    bool ScrollHeight(int32_t& height) override;

private:
    ApartmentHold apartment_;  // declared first: left after the reference is released
    ComRef<IHTMLElement2> element_;
};

class HtmlBodyElement final : public BodyElement {
public:
    HtmlBodyElement(ApartmentHold apartment, ComRef<IHTMLElement> element);
    std::unique_ptr<BodyMetrics> GetMetrics() override;

private:
    ApartmentHold apartment_;
    ComRef<IHTMLElement> element_;
};

}  // namespace vellis::mshtml
