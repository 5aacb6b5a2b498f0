/*
 * Turns a skin index into a ready look. The LookAndFeelSkin constructor clamps the index, loads
 * combo pictures only for skins below Skin::firstVectorSkin, and then sets the combo style and the
 * skin's colours. Each panel look's constructor runs after its skin's and applies the panel
 * colours on top. The two factories clamp again and pick the numbered class.
 */
#include "gui/widgets/LookAndFeelSkins.h"

#include "gui/widgets/Resources.h"
#include "gui/widgets/SkinColours.h"

LookAndFeelSkin::LookAndFeelSkin (int skinIndex) : skin (Skin::clamp (skinIndex))
{
    // Skins from Skin::firstVectorSkin upward keep both pictures null, so drawPillComboBox draws
    // them as an outlined pill.
    if (skin < Skin::firstVectorSkin)
    {
        setComboImage (loadComboImages (skin));
        setComboImageWide (loadComboImagesWide (skin));
    }
    setComboStyle (Skin::comboStyle (skin));
    // Applied last so the skin's colours override the base look's constructor table.
    Skin::applySkinColours (*this, skin);
}

LookAndFeelSkin::~LookAndFeelSkin() = default;

#define OXLO_PANEL_LOOK(n) \
    LookAndFeelPanel##n::LookAndFeelPanel##n() { Skin::applyPanelColours (*this, n); }

OXLO_PANEL_LOOK (0)
OXLO_PANEL_LOOK (1)
OXLO_PANEL_LOOK (2)
OXLO_PANEL_LOOK (3)
OXLO_PANEL_LOOK (4)
OXLO_PANEL_LOOK (5)
OXLO_PANEL_LOOK (6)
OXLO_PANEL_LOOK (7)

#undef OXLO_PANEL_LOOK

std::unique_ptr<LookAndFeelSkin> makeSkinLook (int skin)
{
    // After clamping, only 0..7 can arrive, so the default branch stands for skin 7.
    switch (Skin::clamp (skin))
    {
        case 0:  return std::make_unique<LookAndFeelSkin0>();
        case 1:  return std::make_unique<LookAndFeelSkin1>();
        case 2:  return std::make_unique<LookAndFeelSkin2>();
        case 3:  return std::make_unique<LookAndFeelSkin3>();
        case 4:  return std::make_unique<LookAndFeelSkin4>();
        case 5:  return std::make_unique<LookAndFeelSkin5>();
        case 6:  return std::make_unique<LookAndFeelSkin6>();
        default: return std::make_unique<LookAndFeelSkin7>();
    }
}

std::unique_ptr<LookAndFeelSkin> makePanelLook (int skin)
{
    switch (Skin::clamp (skin))
    {
        case 0:  return std::make_unique<LookAndFeelPanel0>();
        case 1:  return std::make_unique<LookAndFeelPanel1>();
        case 2:  return std::make_unique<LookAndFeelPanel2>();
        case 3:  return std::make_unique<LookAndFeelPanel3>();
        case 4:  return std::make_unique<LookAndFeelPanel4>();
        case 5:  return std::make_unique<LookAndFeelPanel5>();
        case 6:  return std::make_unique<LookAndFeelPanel6>();
        default: return std::make_unique<LookAndFeelPanel7>();
    }
}
