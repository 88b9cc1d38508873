// Theming of the base view: the main background, then the children.
#include <algorithm>

#include "ui/VelUITheme.h"
#include "ui/VelUIView.h"

void VelUIView::applyTheme(VelUITheme* theme, bool recursive)
{
    if (!theme)
        return;
    setBackgroundStyle(theme->style(VelUITheme::MainBackground));
    if (recursive)
        applyThemeToChildren(theme, true);
    setNeedsLayout(true);
}

void VelUIView::applyCurrentTheme(bool recursive)
{
    applyTheme(VelUITheme::current(), recursive);
}

void VelUIView::applyThemeToChildren(VelUITheme* theme, bool recursive,
                                     std::initializer_list<const VelUIView*> except)
{
    // By index over retained children: a theme may restyle but never
    // removes views, yet a child's hook must not see a dangling parent.
    VelRef<VelUIView> self(this);
    for (uint32_t i = 0; VelUIView* child = childAt(i); ++i) {
        if (std::find(except.begin(), except.end(), child) != except.end())
            continue;
        VelRef<VelUIView> keep(child);
        child->applyTheme(theme, recursive);
    }
}
