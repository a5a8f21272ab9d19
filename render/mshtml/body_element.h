// The document's body element and its measurements (IHTMLElement2).
#pragma once

#include <mshtml.h>
#include <wrl/client.h>

#include <memory>

#include "render/html_engine.h"
#include "render/mshtml/com_apartment.h"

namespace vellis::mshtml {

class HtmlBodyMetrics final : public BodyMetrics {
public:
    HtmlBodyMetrics(ApartmentHold apartment, Microsoft::WRL::ComPtr<IHTMLElement2> element);
    bool ScrollWidth(int32_t& width) override;
    bool ScrollHeight(int32_t& height) override;

private:
    ApartmentHold apartment_;  // declared first: left after the reference is released
    Microsoft::WRL::ComPtr<IHTMLElement2> element_;
};

class HtmlBodyElement final : public BodyElement {
public:
    HtmlBodyElement(ApartmentHold apartment, Microsoft::WRL::ComPtr<IHTMLElement> element);
    std::unique_ptr<BodyMetrics> GetMetrics() override;

private:
    ApartmentHold apartment_;
    Microsoft::WRL::ComPtr<IHTMLElement> element_;
};

}  // namespace vellis::mshtml
