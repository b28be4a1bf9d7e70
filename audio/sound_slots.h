// The sound bank's 39 slots, named after what each sounds like in the game, with where the
// game plays it. The game and the data-set generator both name slots by these.
#pragma once

enum SoundSlot : int {
    kSoundPageChime,   //  0 a slot written or loaded, a help-book page turned
    kSoundPop,         //  1 A, B or C chosen on the options screen; dialogue cues
    kSoundWhooshDown,  //  2 leaving the item screen; dialogue cues
    kSoundSurprise,    //  3 a sudden turn in a dialogue
    kSoundSparkle,     //  4 the special shot's effect fading; the controls help's demos
    kSoundPowerUp,     //  5 a special shot or save; a new player confirmed; the controls help's demos
    kSoundBack,        //  6 going back, answering no, unequipping, a slide tackle that takes the ball
    kSoundShing,       //  7 the shot duel; an item equipped
    kSoundTick,        //  8 the cursor or the mouse onto another entry, on nearly every menu
    kSoundPick,        //  9 a pick or a value changed
    kSoundConfirm,     // 10 a title-menu item taken; the match started from team setup
    kSoundCrowd,       // 11 the crowd, looped through the match and the result screen
    kSoundWhistle,     // 12 the referee's whistle; a help page opened by its button; dialogue cues
    kSoundRain,        // 13 rain, looped through one dialogue scene; dialogue cues
    kSoundGoalCheer,   // 14 a goal
    kSoundHeroSting,   // 15 a chapter card; the goal screen
    kSoundWinJingle,   // 16 the result of a won match
    kSoundLoseJingle,  // 17 the result of a drawn or lost match
    // 18 to 38: the dialogue scenes' cues.
    kSoundKnock,
    kSoundFootsteps,
    kSoundPunch,
    kSoundExplosion,
    kSoundDoorBell,
    kSoundAlarm,
    kSoundThunder,
    kSoundGlassBreak,
    kSoundHeartbeat,
    kSoundMagic,
    kSoundShutter,
    kSoundGasp,
    kSoundDrumRoll,
    kSoundGong,
    kSoundSwoosh,
    kSoundBallKick,
    kSoundApplause,
    kSoundStingUp,
    kSoundBirdChirp,
    kSoundTension,
    kSoundSadChord,
};

constexpr int kSoundSlotCount = kSoundSadChord + 1;  // slots 0 to 38
