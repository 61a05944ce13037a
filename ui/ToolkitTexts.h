#pragma once

#include <QTranslator>

namespace lember {

// The texts the toolkit itself gives the program's controls, taken from the text table: the name
// assistive technology reads out for a button's press action ("Нажать", as on Windows), where the
// toolkit would give its own English word. Every other text passes through untouched.
class ToolkitTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};

} // namespace lember
