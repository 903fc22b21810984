#pragma once

#include "ui/toolkit/fade.h"
#include "ui/toolkit/skin_file.h"

#include <QObject>

class QAbstractButton;

namespace toolkit {

// Draws a push button's face in a section's colours in place of the style, fading between the
// face at rest and the face under the pointer. The level is kept in the button's
// "skinFadeLevel" property so the state can be read from outside.
class ButtonFace : public QObject {
    Q_OBJECT
public:
    ButtonFace(QAbstractButton* button, const SkinSection& section);

    void setSection(const SkinSection& section);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void publish();
    void paint();

    QAbstractButton* button_;
    SkinSection section_;
    Fade fade_;
};

} // namespace toolkit
