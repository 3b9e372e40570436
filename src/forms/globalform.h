// TCF_Global_Form7: the base of the library's dialog windows that carry a tool bar: a fixed,
// centred window with a white tool-bar strip, the Enter key that moves through the form like Tab,
// and the provider flag services for descendants that save data.
#pragma once

#include "forms/providerfields.h"

#include <QDialog>
#include <QStringList>

class QFrame;
class QKeyEvent;
class QToolBar;
class QVBoxLayout;

namespace forms
{

class TCF_Global_Form7 : public QDialog
{
    Q_OBJECT
public:
    explicit TCF_Global_Form7(QWidget* parent = nullptr);
    ~TCF_Global_Form7() override;

    // The tool-bar strip; descendants add their tool buttons to ToolBar1 after
    // Template_Separator1.
    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QFrame* Bevel_Panel;
    QFrame* Panel_Separator_1;
    QWidget* Template_Separator1;

    // Where descendants lay out their controls, below the tool-bar strip.
    QWidget* clientArea() const { return clientArea_; }
    // Fixes the window's client size (tool-bar strip included), in pixels. Without it the
    // window keeps the size it first shows with.
    void setClientSize(int width, int height);

    // The form's Enter-key rule, seen before the focused control sees the key. Returns true
    // when it consumed the key. Enter (alone or with Shift) moves to the next control in tab
    // order (wrapping), except in a grid, where it steps the current column and the grid still
    // gets the key. Only Ctrl+Enter starts a new line in an editable multi-line text field.
    // Esc never closes the form.
    bool FormKeyPress(QWidget* Sender, QKeyEvent* Key);

    // Sets the provider flags of each named field to exactly Flags and clears its required
    // mark; throws session::Error for a name the data set does not have, after setting the
    // names before it.
    static void SetFlagField(ProviderFields& DataSet, const QStringList& Field,
                             ProviderFlags Flags);
    // Fields named in Keys (case-sensitive) become update, where and key fields; every other
    // field stops locating records (pfInWhere removed, other flags kept).
    static void SetFlagKey(ProviderFields& DataSet, const QStringList& Keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBarStrip(QVBoxLayout* layout);

    QWidget* clientArea_;
    bool sizeFixed_ = false;
};

} // namespace forms
