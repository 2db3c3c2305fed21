#pragma once
// Names of the notifications pages may send each other: requests to the
// score and ranking service and its status replies.
namespace Notif {

inline constexpr const char* GET_MY_SCORE = "GetMyScore";
inline constexpr const char* UPDATE_SCORE = "UpdateScore";
inline constexpr const char* QUERY_RANKLIST = "QueryRankList";
inline constexpr const char* QUERY_MY_RANK = "QueryMyRank";
inline constexpr const char* KILL_ID = "SendDeleteID";
inline constexpr const char* GET_MY_SCORE_STATUS = "GetMyScoreStatus";
inline constexpr const char* UPDATE_SCORE_STATUS = "UpdateScoreStatus";
inline constexpr const char* QUERY_RANKLIST_STATUS = "QueryRankListStatus";
inline constexpr const char* QUERY_MY_RANK_STATUS = "QueryMyRankStatus";
inline constexpr const char* KILL_ID_STATUS = "SendDeleteIDStatus";

}  // namespace Notif
