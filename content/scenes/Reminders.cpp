// The reminders the phone shows while the game is away: the title is the game's name; the
// texts call the player back to the road. The manager pairs them with the delays at random.
#include "content/scenes/GamePlayParts.h"
#include "services/engagement/LocalNotificationsManager.h"

namespace content {

void BuildReminders(eng::Engine& engine) {
  auto& reminders = engine.CreateObject("LocalNotificationsManager")
                        .AddComponent<Vantorel::LocalNotifications::LocalNotificationsManager>();
  reminders.GenericNotificationTitle = "Zephyrax";
  reminders.GenericNotifications = {
      "The road is quiet without you. Your bike is warming up.",
      "Traffic is thick tonight: perfect for close passes.",
      "Your highscore is waiting to be beaten.",
      "One quick ride? The city lights are on.",
      "Coins are piling up in the garage. Time for a new paint job?",
      "Pass a car, pull a wheelie, bank the combo. Ready?",
      "The engine has gone cold. Come back and rev it up!",
      "A new best score is only one ride away.",
      "Your helmet is gathering dust. Hit the road!",
      "Top speed is calling. Can you hold it through the traffic?",
  };
}

}  // namespace content
