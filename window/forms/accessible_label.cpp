// SPDX-License-Identifier: MIT
#include "window/forms/accessible_label.h"

#include "window/forms/elided_text.h"
#include "window/forms/label.h"
#include "window/forms/read_only_text.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <vector>

namespace kvur::forms {
namespace {

// A dynamic property of the label. Where it was never set, property() gives an invalid value,
// which toBool() reads as false, so a label is not live until MakeLive.
constexpr char kLive[] = "kvurLiveLabel";

class AccessibleLabel : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit AccessibleLabel(TLabel* label) : QAccessibleWidget(label) {}

    QAccessible::Role role() const override {
        // Asked anew at each call, so MakeLive also takes effect on a label that Qt has already
        // described.
        return IsLive(*static_cast<const TLabel*>(widget())) ? QAccessible::Notification : QAccessible::StaticText;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return AccessibleName(caption());
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the text interface is another base than QAccessibleWidget, at another
        // address, and the caller gets a bare void pointer that it cannot adjust itself.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The text: the whole caption.
    QString wholeText() const override { return caption(); }
    using ReadOnlyText::text;

    // Where each character is drawn, on the screen, at the places the
    // label draws it. A caption drawn shortened has characters that are not
    // drawn, so it tells none.
    QRect characterRect(int offset) const override {
        if (!label().drawnWhole() || offset < 0 || offset >= characterCount()) return {};
        const std::vector<int>& edges = label().edges();
        const auto at = static_cast<std::size_t>(offset);
        // Character i lies between edges i and i + 1, so there is one edge more than characters.
        // With edges 0, 7, 14, character 1 starts at x = 7 and is 7 wide.
        return {label().mapToGlobal(QPoint(edges[at], 0)), QSize(edges[at + 1] - edges[at], label().height())};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const int x = label().mapFromGlobal(point).x();
        const std::vector<int>& edges = label().edges();
        if (!label().drawnWhole() || edges.empty() || x < 0 || x >= edges.back()) return -1;
        // The first edge beyond x is the character's right one, so its index less one is the
        // character: with edges 0, 7, 14, x = 6 gives 0 and x = 7 gives 1. The check above keeps x
        // below the last edge, so such an edge is there.
        return static_cast<int>(std::upper_bound(edges.begin(), edges.end(), x) - edges.begin()) - 1;
    }

private:
    const TLabel& label() const { return *static_cast<const TLabel*>(widget()); }
    const QString& caption() const { return label().caption(); }
};

QAccessibleInterface* DescribeLabel(const QString&, QObject* object) {
    auto* label = qobject_cast<TLabel*>(object);
    // Null for other objects lets Qt go on to its other factories.
    return label == nullptr ? nullptr : new AccessibleLabel(label);
}

}  // namespace

QString AccessibleName(const QString& caption) { return ElidedInMiddle(caption, MaxAccessibleNameCharacters); }

void InstallLabelAccessibility() { QAccessible::installFactory(DescribeLabel); }

void MakeLive(TLabel& label) { label.setProperty(kLive, true); }

bool IsLive(const TLabel& label) { return label.property(kLive).toBool(); }

void NotifyCaptionChanged(TLabel& label) {
    QAccessibleEvent renamed(&label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    // The new name is told for each label, but only a live one on the screen is announced.
    if (!IsLive(label) || !label.isVisible()) return;
    // Orca reads a notification out when it becomes showing.
    QAccessibleEvent appeared(&label, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appeared);
}

}  // namespace kvur::forms
