#include "ui/ToolkitTexts.h"

#include "content/WindowLayout.h"
#include "ui/QtConversions.h"

#include <QByteArrayView>

namespace lember {

QString ToolkitTexts::translate(const char* context, const char* sourceText, const char*,
                                int) const {
    // The toolkit names a press action by this word, translated in the action interface's context.
    if (QByteArrayView(context) == "QAccessibleActionInterface" &&
        QByteArrayView(sourceText) == "Press") {
        return qtText(kPressActionName);
    }
    return {};
}

} // namespace lember
