#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;

namespace lember {

// The About dialog: program name, version, purpose and credits. One instance lives for the whole
// run and is shown modally again and again; it is centred on its first show only and afterwards
// reopens where it was closed.
class AboutDialog final : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    void setVisible(bool visible) override;

    // Asked each time the dialog is shown for the line naming the voice in use; an empty line,
    // or none asked, shows nothing there.
    void setVoiceInUse(std::function<QString()> voiceInUse) { voiceInUse_ = std::move(voiceInUse); }

    void onOkClicked();

protected:
    // Escape does not close the dialog: it has no cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* programIcon_ = nullptr;
    QLabel* voiceLine_ = nullptr;
    std::function<QString()> voiceInUse_;
    bool placed_ = false;
};

} // namespace lember
