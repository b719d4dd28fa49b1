/*
 * A listener interface whose callbacks have empty bodies, so a subclass overrides just the events
 * it needs; mark those with override, because a mismatched signature would otherwise declare a new
 * function that calls through this interface do not reach.
 */
#pragma once

class CZrUIItemDefinition;
class CZrUIMenuItem;
class CZrUIToolbarItem;
class QToolBar;

// Told by the customisation root of creations, releases and reloads.
class CZrUIReactor
{
public:
    virtual ~CZrUIReactor() = default;
    virtual void NotifyToolbarItemCreated(CZrUIToolbarItem*) {}
    virtual void NotifyDefinitionCreated(CZrUIItemDefinition*) {}
    virtual void NotifyMenuItemCreated(CZrUIMenuItem*) {}
    virtual void NotifyToolbarItemReleased(CZrUIToolbarItem*) {}
    virtual void NotifyDefinitionReleased(CZrUIItemDefinition*) {}
    virtual void NotifyMenuItemReleased(CZrUIMenuItem*) {}
    virtual void NotifyToolbarVisibilityChanged(CZrUIToolbarItem*, bool) {}
    virtual void NotifyLiveToolbarCreated(CZrUIToolbarItem*, QToolBar*) {}
    virtual void NotifyMenuAboutToShow(CZrUIMenuItem*) {}
    virtual void NotifyReloading() {}
    virtual void NotifyReloaded() {}
};
