/*
 * Loops idle animations on four child nodes and flies two of them, the birds, across by actions.
 * setUp has to come before startFlights, which uses the bird pointers it stores. Timelines carry
 * the idle motion and node actions the flights.
 */
#include "game/activities/WindowScenery.h"

#include "engine/actions/Action.h"
#include "game/activities/ActivityNodes.h"

using namespace engine;

namespace {
const Vec2 kBird1Start{800, 796}, kBird1End{-100, 796};
const Vec2 kBird2Start{-100, 696}, kBird2End{790, 696};
constexpr double kBirdFlight = 7;
} // namespace

void WindowScenery::setUp(Node* root, const std::string& curtain1File, const std::string& curtain2File)
{
    Node* curtain1 = childOrStandIn(root, "curtain1");
    Node* curtain2 = childOrStandIn(root, "curtain2");
    Timeline* curtain1Timeline = runTimeline(curtain1, curtain1File);
    Timeline* curtain2Timeline = runTimeline(curtain2, curtain2File);
    curtain1Timeline->play("ani0", true);
    curtain2Timeline->play("ani0", true);

    bird1_ = childOrStandIn(root, "bird1");
    bird2_ = childOrStandIn(root, "bird2");
    Timeline* bird1Timeline = runTimeline(bird1_, "bird1.csb");
    Timeline* bird2Timeline = runTimeline(bird2_, "bird2.csb");
    bird1Timeline->play("ani0", true);
    bird2Timeline->play("ani0", true);
}

void WindowScenery::startFlights() const
{
    // A lap is 14 seconds, 7 crossing and 7 waiting at the end point. The first one leaves from
    // wherever the bird stands, as the start point is set at the end of a lap.
    bird1_->runAction(act::repeatForever(act::sequence({
        act::moveTo(kBirdFlight, kBird1End),
        act::delay(kBirdFlight),
        act::call([bird = bird1_] { bird->setPosition(kBird1Start); }),
    })));
    // The wait in front makes this lap 21 seconds, and the bird first moves as the other reaches
    // its end.
    bird2_->runAction(act::repeatForever(act::sequence({
        act::delay(kBirdFlight),
        act::moveTo(kBirdFlight, kBird2End),
        act::delay(kBirdFlight),
        act::call([bird = bird2_] { bird->setPosition(kBird2Start); }),
    })));
}
