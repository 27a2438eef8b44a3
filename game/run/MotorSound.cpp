/*
 * Plays one looping audio item whose source is created lazily. Play goes through Ready, which
 * looks the item up again on each call until it is found; the other methods only touch a source
 * that already exists.
 */
#include "game/run/MotorSound.h"

#include "engine/core/Engine.h"

bool MotorSound::Ready() {
  if (!source_) source_.emplace(GetEngine().Audio());
  if (!hasItem_) {
    hasItem_ = source_->SetItem(audioID);
    if (hasItem_) {
      source_->SetLoop(true);
      // A pitch set before the item was found is kept in pitch_ and reaches the source here.
      source_->SetPitch(pitch_);
    }
  }
  return hasItem_;
}

void MotorSound::Play() {
  if (Ready()) source_->Play();
}

void MotorSound::Stop() {
  if (source_) source_->Stop();
}

bool MotorSound::IsPlaying() const { return source_ && source_->IsPlaying(); }

void MotorSound::SetPitch(float pitch) {
  pitch_ = pitch;
  if (source_) source_->SetPitch(pitch);
}

float MotorSound::Pitch() const { return source_ ? source_->Pitch() : pitch_; }

void MotorSound::OnDisabled() { Stop(); }
