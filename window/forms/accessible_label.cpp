#include "window/forms/accessible_label.h"

#include "window/forms/label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace kvur::forms {
namespace {

constexpr char kLive[] = "kvurLiveLabel";

class AccessibleLabel : public QAccessibleWidget {
public:
    explicit AccessibleLabel(TLabel* label) : QAccessibleWidget(label) {}

    QAccessible::Role role() const override {
        return IsLive(*static_cast<const TLabel*>(widget())) ? QAccessible::Notification : QAccessible::StaticText;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return static_cast<const TLabel*>(widget())->Caption();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* DescribeLabel(const QString&, QObject* object) {
    auto* label = qobject_cast<TLabel*>(object);
    return label == nullptr ? nullptr : new AccessibleLabel(label);
}

}  // namespace

void InstallLabelAccessibility() { QAccessible::installFactory(DescribeLabel); }

void MakeLive(TLabel& label) { label.setProperty(kLive, true); }

bool IsLive(const TLabel& label) { return label.property(kLive).toBool(); }

void NotifyCaptionChanged(TLabel& label) {
    QAccessibleEvent renamed(&label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    if (!IsLive(label) || !label.isVisible()) return;
    // Orca reads a notification out when it becomes showing.
    QAccessibleEvent appeared(&label, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appeared);
}

}  // namespace kvur::forms
