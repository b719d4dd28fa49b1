#pragma once

#include "platform/drawing/OdGePoint3d.h"
#include "platform/kernel/CZrAPI.h"
#include "platform/kernel/CZrDocumentManagerReactor.h"
#include "platform/kernel/CZrTracker.h"

#include <QImage>

class CZrDocument;
class CZrInputPointManagerImpl;

// An add-on's picture on a document's views: a rectangle of the drawing's XY
// plane that the add-on paints through its callback, into an image of the
// rectangle's size in screen pixels, at every drawing of the view. Its
// document going away silences it; the add-on removes it.
class CZrUserImageTracker : public CZrTracker, public CZrDocumentManagerReactor
{
public:
    // Images wider or higher than this are cut; smaller than the least size
    // are not made at all.
    static constexpr int kLargestSide = 2048;
    static constexpr int kSmallestSide = 10;

    CZrUserImageTracker(CZrDocument* document, CZrInputPointManagerImpl* manager);
    ~CZrUserImageTracker() override;

    void Initialize(const OdGePoint3d& first, const OdGePoint3d& second, hrt_image_callback callback, int32_t value);
    // Makes the image again for the view's present scale.
    void Update(const OdGePoint3d& point) override;
    // The image at the rectangle's upper-left corner, or only the outline when
    // the working plane is turned against the view.
    void DrawTracker(QPainter* painter) override;
    void DocumentToBeDestroyed(CZrDocument* document) override;

    bool IsActive() const { return m_active; }
    int GetImageWidth() const { return m_width; }
    int GetImageHeight() const { return m_height; }
    CZrDocument* GetDocument() const { return m_document; }

private:
    void FindImageSize();

    CZrDocument* m_document;
    CZrInputPointManagerImpl* m_manager;
    bool m_active = false;
    hrt_image_callback m_callback = nullptr;
    int32_t m_value = 0;
    OdGePoint3d m_first;
    OdGePoint3d m_second;
    int m_width = -1;
    int m_height = -1;
    QImage m_image;
};
