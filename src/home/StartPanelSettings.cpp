// The home screen's settings panel, consent panel and data reset.
#include "analytics/ClickManager.h"
#include "analytics/QuillfinSDK.h"
#include "data/LoadData.h"
#include "home/AudioManager.h"
#include "home/HostedPage.h"
#include "home/StartPanel.h"
#include "platform/App.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "platform/Tween.h"

using namespace ostrel;

namespace {

void PlayClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("click");
}

// Null entries are skipped, so one unassigned object does not stop the rest of the list from being
// switched.
void SetAll(const StartPanel::Objects& objects, bool active) {
  for (const auto& o : objects)
    if (o) o->SetActive(active);
}

// The background and the body are tweened under different keys, the image's liveness and the
// body's transform, so each needs its own kill. Either may be null.
void StopDialog(Image* background, SceneObject* body) {
  if (background) Tweens::Kill(background->liveness());
  if (body) Tweens::Kill(body->transform());
}

}  // namespace

// Flips the caller's flag in place, then shows one set and hides the other from the new value.
// Callers that store the switch must therefore read the flag after this call.
void StartPanel::ChangeButtonInfo(bool& isTurnOn, const Objects& turnOn, const Objects& turnOff) {
  isTurnOn = !isTurnOn;
  SetAll(turnOn, isTurnOn);
  SetAll(turnOff, !isTurnOn);
}

void StartPanel::InitUIInfo(int n, bool& isOn, const Objects& on, const Objects& off) {
  // Starts from the opposite of the wanted state because ChangeButtonInfo flips it: n = 1 gives
  // false here and ends as true, while 0 or any other value ends as false.
  isOn = n != 1;
  ChangeButtonInfo(isOn, on, off);
}

void StartPanel::InitPlayerSetInfo() {
  // A key that was never stored reads as 1, so sound and vibration start on. This sets only the
  // flags and the marks; no music is started or stopped here.
  InitUIInfo(Settings::GetInt(IsSoundKey, 1), isSound, sTurnOn, sTurnOff);
  InitUIInfo(Settings::GetInt(IsVibrateKey, 1), isVibrate, vTurnOn, vTurnOff);
  // Personalised ads always start agreed, whatever was stored; the row stays hidden.
  QuillfinSDK::SetPersonalizedAdAgree(true);
  SetPrADBtnHide(false);
  isPrAD = true;
  SetAll(pTurnOn, true);
  SetAll(pTurnOff, false);
  GDPRPanelHide();
}

void StartPanel::SettingPanelShow() {
  PlayClick();
  isClickButton = true;
  setTimer.StartTimer(0);
  if (settingPanel) settingPanel->SetActive(true);
  ClickManager::Click("1002 UI Setting Show");
  // Kills tweens still running from an earlier opening, so that two sets never drive the same
  // objects at once.
  StopDialog(settingBg01.get(), settingBg02.get());
  OpenDialog(settingBg01.get(), settingBg02.get());
}

void StartPanel::SettingPanelHide() {
  PlayClick();
  StopDialog(settingBg01.get(), settingBg02.get());
  // The timer was started from 0 in SettingPanelShow and is stopped before it is read, so the
  // recorded value covers just this opening of the panel.
  setTimer.StopTimer();
  ClickManager::ClickRecordInt("1016 Setting Exit", setTimer.GetTime());
  isClickButton = false;
  if (settingPanel) settingPanel->SetActive(false);
}

void StartPanel::OnSoundBtnClick(const std::string& soundName) {
  // The flip comes first, so the branches below act on the new state. Without an AudioManager the
  // choice is still stored and recorded.
  ChangeButtonInfo(isSound, sTurnOn, sTurnOff);
  AudioManager* audio = AudioManager::Instance();
  if (isSound) {
    Settings::SetInt(IsSoundKey, 1);
    ClickManager::ClickRecordInt("1014 Setting Sound", 1);
    if (audio) audio->PlayBGM(soundName);
  } else {
    if (audio) audio->StopBGM();
    Settings::SetInt(IsSoundKey, 0);
    ClickManager::ClickRecordInt("1014 Setting Sound", 0);
  }
}

void StartPanel::OnVibrateBtnClick() {
  PlayClick();
  ChangeButtonInfo(isVibrate, vTurnOn, vTurnOff);
  // Stored as 1 or 0, the form InitUIInfo reads back at the next start.
  Settings::SetInt(IsVibrateKey, isVibrate ? 1 : 0);
  ClickManager::ClickRecordInt("1013 Setting Vibration", isVibrate ? 1 : 0);
}

void StartPanel::OnPrivADBtnClick() {
  PlayClick();
  ChangeButtonInfo(isPrAD, pTurnOn, pTurnOff);
  Settings::SetInt(IsPreADKey, isPrAD ? 1 : 0);
  ClickManager::ClickRecordInt("1015 Setting Personalized Ad", isPrAD ? 1 : 0);
}

void StartPanel::OnUserBtnClick() {
  PlayClick();
  ClickManager::Click("1012 Setting User Agreement");
  App::OpenURL(pages::UserAgreement.Url());
}

void StartPanel::OnPrivBtnClick() {
  PlayClick();
  ClickManager::Click("1011 Setting privacy Policy");
  App::OpenURL(pages::PrivacyPolicy.Url());
}

void StartPanel::OnEmptyAllDataBtnClick() {
  PlayClick();
  ClickManager::Click("1010 Setting Empty All Data");
  EmptyDataPanelShow();
}

// Plays no click of its own, since OnEmptyAllDataBtnClick has already played one.
void StartPanel::EmptyDataPanelShow() {
  if (_emptyDataPanel) _emptyDataPanel->SetActive(true);
  StopDialog(emptyDataBg01.get(), emptyDataBg02.get());
  OpenDialog(emptyDataBg01.get(), emptyDataBg02.get());
}

void StartPanel::EmptyDataPanelHide() {
  PlayClick();
  StopDialog(emptyDataBg01.get(), emptyDataBg02.get());
  if (_emptyDataPanel) _emptyDataPanel->SetActive(false);
}

void StartPanel::OnEmptyDataYesButtonClick() {
  PlayClick();
  // With the keys gone, InitPlayerSetInfo falls back to its defaults of 1. This happens even when
  // there is no LoadData to erase the progress.
  Settings::DeleteAll();
  if (LoadData* data = LoadData::Instance())
    data->EmptyData();
  else
    Log::Warn("StartPanel: no LoadData in the scene; the progress files were not erased");
  // Loaded last, so the scene starts from the erased data.
  Scenes::Load("Ostrel");
}

void StartPanel::GDPRPanelShow() {
  // Keeps taps off the island behind the panel until GDPRPanelHide clears the flag.
  isClickButton = true;
  if (gdprPanelObj) gdprPanelObj->SetActive(true);
}

void StartPanel::GDPRPanelHide() {
  isClickButton = false;
  Settings::SetInt(IsAgreeGDPRKey, 1);
  if (gdprPanelObj) gdprPanelObj->SetActive(false);
}

void StartPanel::GameQuit() {
  App::Quit();
}

// Despite the name, true shows both objects and false hides them.
void StartPanel::SetPrADBtnHide(bool isShow) {
  if (prvAD01) prvAD01->SetActive(isShow);
  if (prvAD02) prvAD02->SetActive(isShow);
}
