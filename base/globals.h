// The game's globals: the engine instances, the application flags, the task
// state, the play state and the stage's resources.
#pragma once

#include <cstdint>

#include "platform/display.h"
#include "platform/types.h"

class CVelWin;
class CVelDraw;
class CVelSound;
class CVelMusic;
class CVelList;
class CVelTrig;
class CVelHan;
struct SSpriteDX;
struct STile;
struct SMap;
namespace plat {
class DirectSoundBuffer;
}

// Engine instances, created by WinMain in this order, destroyed by OnDestroy.
extern CVelWin* pVelWin;
extern CVelDraw* pVelDraw;
extern CVelSound* pVelSound;
extern CVelMusic* pVelMusic;
extern CVelList* pVelList;
extern CVelTrig* pVelTrig;
extern CVelHan* pVelHan;

// Application flags.
extern BOOL bActive;
extern BOOL bPause;
extern BOOL bKeyPressed;
extern BOOL bFirstActivate;
extern BOOL bSoundOn;
// A fatal report was made: the run ends with a failure status.
extern BOOL bFatalReport;

// Task state.
inline constexpr SHORT TASK_INIT = 0;
inline constexpr SHORT TASK_MENU = 1;
inline constexpr SHORT TASK_LOAD = 2;
inline constexpr SHORT TASK_PLAY = 3;
inline constexpr SHORT TASK_QUIT = 5;
inline constexpr SHORT MENU_SELECT = 1;
inline constexpr SHORT MENU_SHOW = 2;

extern SHORT wTask;
extern SHORT wMenuTask;
extern BYTE byMenu;
extern BOOL bMenuKeyPressed;
extern LPDIRECTDRAWSURFACE pDDSOTitle;

// Stage numbers.
extern BYTE byStage;
extern BYTE byLoadedStage;

// Play state.
extern DWORD dwStageFrame;
extern DWORD dwScore;
extern int iPeloxX;
extern int iPeloxY;
extern int iBack1X;
extern int iBack1Y;
extern int iBack2X;
extern int iBack2Y;
extern SHORT sBack1DX;
extern SHORT sBack1DY;
extern SHORT sBack2DX;
extern SHORT sBack2DY;
extern SHORT sScrollTick1;
extern SHORT sScrollTick2;

// Play frames drawn and skipped since start-up (for the harness's summary).
extern DWORD dwFramesDrawn;
extern DWORD dwFramesLate;
// Port: calls of MainLoop since start-up, the clock of a key script's `+S` lines.
extern std::uint64_t uLoopTurns;
// A play frame is being drawn, from its backgrounds to its flip. The frame that
// ends a stage is drawn after the task has gone back to the title menu; the
// harness's frame shots still count it as a play frame.
extern BOOL bDrawingPlayFrame;

// Stage resources, created by LoadStage and released by ReleaseStage.
extern LPDIRECTDRAWSURFACE pDDSOBack1;
extern LPDIRECTDRAWSURFACE pDDSOBack2;
extern LPDIRECTDRAWSURFACE pDDSOSide;
extern STile* pTile;
extern SMap* pMap;
extern SSpriteDX* pSpriteGround;
extern SSpriteDX* pSpritePelox;
extern SSpriteDX* pSpriteShotPelox;
extern SSpriteDX* pSpriteAlipl0;
extern SSpriteDX* pSpriteShotAlipl0;
extern SSpriteDX* pSpriteStone;
extern SSpriteDX* pSpriteExplosion;
extern plat::DirectSoundBuffer* pDSBBullet;
extern plat::DirectSoundBuffer* pDSBExpSmall;
extern plat::DirectSoundBuffer* pDSBExpBig;
