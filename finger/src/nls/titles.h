#pragma once
// The settings' title, in the module's language order: the sheet's caption, and the caption of
// the reboot prompt that follows a run.
#include "nls/language.h"

namespace finger {

inline constexpr LocalizedText kSettingsTitle[] = {
    {0x0409, L"Quorvale Fingerprint Software Settings"},
    {0x0410, L"Impostazioni per Quorvale Fingerprint Software"},
    {0x0411, L"Quorvale Fingerprint ソフトウェア設定"},
    {0x0412, L"Quorvale 지문 인식 소프트웨어 설정"},
    {0x0804, L"Quorvale 指纹软件设置"},
    {0x0407, L"Quorvale Fingerprint Software"},
    {0x0C0A, L"Configuración de Quorvale Fingerprint Software"},
    {0x040C, L"Paramètres de Quorvale Fingerprint Software"},
    {0x0404, L"Quorvale 指紋軟體設定"},
    {0x0406, L"Indstillinger for Quorvale Fingerprint Software"},
    {0x040B, L"Quorvale Fingerprint Software"},
    {0x0414, L"Innstillinger for Quorvale Fingerprint Software"},
    {0x0416, L"Configurações do Quorvale Fingerprint Software"},
    {0x041D, L"Inställningar för Quorvale Fingerprint Software"},
    {0x0413, L"Instellingen Quorvale Fingerprint Software"},
    {0x0816, L"Definições do Quorvale Fingerprint Software"},
    {0, nullptr},
};

}  // namespace finger
