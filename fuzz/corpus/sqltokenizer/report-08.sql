(select 1 from VORLA_PEC.HISTORICO_ANOMALIA hh
          left join VORLA_PEC.V_DESCRICAO_PONTO_CONTROLE vp on vp.PONTO_CONTROLE = hh.ponto_controle
         where hh.id_registro_abate = R.ID_REGISTRO_ABATE
           and hh.resultado_classificacao in ('NR','NE')
           and hh.banda = 7
           and nvl(vp.ORDEM,0) < 7)