/*
 * Starts the stored solution on request, and keeps the offer's visibility in step with the game on
 * each Update.
 */
#include "game/ui/assist/show_me_button.hpp"

#include "engine/core/entity.hpp"
#include "game/assist/show_me.hpp"
#include "game/player/player.hpp"
#include "game/progress/logic_game.hpp"

namespace ozla {

void ShowMeButton::Play() {
    if (m_offer) m_offer->SetActive(false);
    ShowMe::Start(m_featherRoute);
}

void ShowMeButton::OnEnable() {
    if (m_featherRoute && !ShowMe::HasSolution(true)) entity().SetActive(false);
}

void ShowMeButton::Update() {
    engine::Entity* offer = m_offer.get();
    if (!offer) return;
    const Player* p = LogicGame::SharedInstance ? LogicGame::SharedInstance->m_Player.get() : nullptr;
    // Without a running LogicGame or a player the offer stays hidden, as it does while she is
    // active or dying.
    const bool show = ShowMe::ShouldOffer() && p && !p->isActive() && !p->isDying();
    if (offer->activeSelf() != show) offer->SetActive(show);
}

}  // namespace ozla
