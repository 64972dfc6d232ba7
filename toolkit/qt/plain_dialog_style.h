#pragma once

#include <QProxyStyle>

namespace zappling {

// The desktop's style, with dialog buttons that carry no icons. To find an icon for "Yes" and
// "No" in the desktop's icon theme, Qt loads every image format plugin it has: some MiB of
// libraries at the first dialog, for two small pictures nobody needs.
class PlainDialogStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        return hint == SH_DialogButtonBox_ButtonsHaveIcons
                   ? 0
                   : QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace zappling
